// One chat message: the sender's avatar, name and time above his words,
// which wrap; the opponent's messages carry a report button.
import QtQuick
import Verdano.Platform
import Verdano.Scenes

SceneObject {
    id: root
    objectName: "chatMessage"
    anchorMin: Qt.point(0, 1)
    anchorMax: Qt.point(1, 1)
    pivot: Qt.point(0.5, 1)
    // The container stacks the bubbles by this height.
    readonly property real bubbleHeight: Math.max(170, words.label.contentHeight + 110) + 20
    sizeDelta: Qt.point(0, bubbleHeight)
    onBubbleHeightChanged: if (parent && parent.relayout) parent.relayout()
    onActiveChanged: if (parent && parent.relayout) parent.relayout()
    SceneObject {
        id: container
        objectName: "messageContainer"
        anchorMin: Qt.point(0.5, 0)
        anchorMax: Qt.point(0.5, 1)
        // The controller sets the width from the screen's; the height follows the bubble.
        sizeDelta: Qt.point(958, -20)
        color: Theme.playerTwo
        Rectangle {
            anchors.fill: parent
            radius: 28
            color: Theme.shown(container.color)
            border.color: Theme.cardLine
            border.width: 2
        }
        SceneObject {
            objectName: "avatar"
            anchorMin: Qt.point(0, 1)
            anchorMax: Qt.point(0, 1)
            pivot: Qt.point(0, 1)
            anchoredPosition: Qt.point(20, -20)
            sizeDelta: Qt.point(110, 110)
            Rectangle { anchors.fill: parent; radius: width / 2; color: Theme.avatarRing }
            SceneImage {
                objectName: "avatarPicture"
                anchorMin: Qt.point(0, 0)
                anchorMax: Qt.point(1, 1)
                sizeDelta: Qt.point(-12, -12)
                fillWithColor: false
            }
            SceneObject {
                objectName: "levelContainer"
                active: false
                SceneText { objectName: "level" }
            }
        }
        Label {
            objectName: "nickName"
            anchorMin: Qt.point(0, 1)
            anchorMax: Qt.point(1, 1)
            pivot: Qt.point(0, 1)
            anchoredPosition: Qt.point(150, -18)
            sizeDelta: Qt.point(-450, 50)
            font.pixelSize: 32
            font.bold: true
            wrapMode: Text.NoWrap
            elide: Text.ElideRight
        }
        Label {
            objectName: "messageTime"
            anchorMin: Qt.point(1, 1)
            anchorMax: Qt.point(1, 1)
            pivot: Qt.point(1, 1)
            anchoredPosition: Qt.point(-30, -20)
            sizeDelta: Qt.point(280, 46)
            font.pixelSize: 26
            color: Theme.inkSoft
            horizontalAlignment: Text.AlignRight
            wrapMode: Text.NoWrap
        }
        Label {
            id: words
            objectName: "messageText"
            anchorMin: Qt.point(0, 1)
            anchorMax: Qt.point(1, 1)
            pivot: Qt.point(0, 1)
            anchoredPosition: Qt.point(150, -78)
            sizeDelta: Qt.point(-250, label.contentHeight)
            font.pixelSize: 36
            verticalAlignment: Text.AlignTop
            wrapMode: Text.Wrap
        }
        IconButton {
            objectName: "reportButton"
            active: false
            anchorMin: Qt.point(1, 0)
            anchorMax: Qt.point(1, 0)
            pivot: Qt.point(1, 0)
            anchoredPosition: Qt.point(-14, 14)
            sizeDelta: Qt.point(76, 76)
            glyph: "\ue153"
            glyphSize: 44
            color: Theme.chipGlyph
        }
    }
}
