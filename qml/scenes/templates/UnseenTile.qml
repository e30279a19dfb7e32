// One letter of the unseen tiles: the tile as on the rack (letter, its score
// in the corner) with, under it, how many the player has not seen. The
// controller places it in the grid and dims it when none is left unseen.
import QtQuick
import Verdano.Platform

SceneObject {
    id: root
    objectName: "UnseenTile"
    sizeDelta: Qt.point(150, 180)
    SceneObject {
        id: face
        anchorMin: Qt.point(0.5, 1)
        anchorMax: Qt.point(0.5, 1)
        pivot: Qt.point(0.5, 1)
        sizeDelta: Qt.point(side, side)
        readonly property real side: Math.max(0, Math.min(root.width, root.height - 56))
        Rectangle {
            anchors.fill: parent
            radius: width * 0.14
            color: Theme.tilePlain
            border.color: Theme.tileEdge
            border.width: 2
            gradient: Gradient {
                GradientStop { position: 0.0; color: Theme.tilePlain }
                GradientStop { position: 1.0; color: Qt.darker(Theme.tilePlain, 1.08) }
            }
        }
        SceneText {
            objectName: "unseenLetterTxt"
            anchorMin: Qt.point(0, 0)
            anchorMax: Qt.point(1, 1)
            sizeDelta: Qt.point(0, 0)
            color: Theme.tileInk
            font.family: Theme.family
            font.bold: true
            font.pixelSize: face.height * 0.56
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.NoWrap
        }
        SceneText {
            objectName: "unseenScoreTxt"
            anchorMin: Qt.point(1, 0)
            anchorMax: Qt.point(1, 0)
            pivot: Qt.point(1, 0)
            anchoredPosition: Qt.point(-8, 4)
            sizeDelta: Qt.point(50, 34)
            color: Theme.tileInkSoft
            font.family: Theme.family
            font.bold: true
            font.pixelSize: face.height * 0.22
            horizontalAlignment: Text.AlignRight
            wrapMode: Text.NoWrap
        }
    }
    SceneText {
        objectName: "unseenCountTxt"
        anchorMin: Qt.point(0, 0)
        anchorMax: Qt.point(1, 0)
        pivot: Qt.point(0.5, 0)
        sizeDelta: Qt.point(0, root.height - face.height)
        color: Theme.ink
        font.family: Theme.family
        font.bold: true
        font.pixelSize: 46
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.NoWrap
    }
    // None of this letter left unseen: the tile and its 0 fade.
    SceneObject {
        objectName: "unseenNoneMark"
        active: false
        anchorMin: Qt.point(0, 0)
        anchorMax: Qt.point(1, 1)
        sizeDelta: Qt.point(0, 0)
        Rectangle {
            anchors.fill: parent
            color: Theme.ground
            opacity: 0.65
        }
    }
}
