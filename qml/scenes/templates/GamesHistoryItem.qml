// One finished game in the history dialog; its colour tells whether it was seen.
import QtQuick
import Verdano.Platform
import Verdano.Scenes

SceneObject {
    id: root
    objectName: "GamesHistoryItem"
    anchorMin: Qt.point(0, 1)
    anchorMax: Qt.point(1, 1)
    pivot: Qt.point(0.5, 1)
    sizeDelta: Qt.point(-20, 200)
    Component.onCompleted: {
        let before = 0
        const siblings = parent ? parent.children : []
        for (let k = 0; k < siblings.length; ++k) {
            if (siblings[k] === this)
                break
            if (siblings[k].objectName === "GamesHistoryItem")
                ++before
        }
        anchoredPosition = Qt.point(0, -10 - before * 215)
    }
    Rectangle {
        anchors.fill: parent
        radius: 24
        color: Theme.shown(root.color)
        border.color: Theme.divider
        border.width: 2
    }
    SceneButton {
        objectName: "avatar"
        color: Theme.none
        accessibleKey: "access_player_details"
        anchorMin: Qt.point(0, 0.5); anchorMax: Qt.point(0, 0.5); pivot: Qt.point(0, 0.5); anchoredPosition: Qt.point(20, 0); sizeDelta: Qt.point(130, 130)
        SceneImage { objectName: "avatarPicture"; anchorMin: Qt.point(0, 0); anchorMax: Qt.point(1, 1); sizeDelta: Qt.point(0, 0); fillWithColor: false }
        SceneObject { objectName: "levelContainer"; anchorMin: Qt.point(1, 0); anchorMax: Qt.point(1, 0); sizeDelta: Qt.point(48, 48)
            Rectangle { anchors.fill: parent; radius: width / 2; color: Theme.accent }
            SceneText { objectName: "level"; anchorMin: Qt.point(0, 0); anchorMax: Qt.point(1, 1); sizeDelta: Qt.point(0, 0); font.pixelSize: 26; font.bold: true; horizontalAlignment: Text.AlignHCenter; color: Theme.inkOnAccent } }
    }
    Label { objectName: "nickName"; anchorMin: Qt.point(0, 0.62); anchorMax: Qt.point(0.7, 1); anchoredPosition: Qt.point(180, -8); sizeDelta: Qt.point(-180, 0); font.bold: true; font.pixelSize: 32; elide: Text.ElideRight; wrapMode: Text.NoWrap }
    Label { objectName: "statusText"; anchorMin: Qt.point(0, 0.34); anchorMax: Qt.point(0.7, 0.62); anchoredPosition: Qt.point(180, 0); sizeDelta: Qt.point(-180, 0); font.pixelSize: 28 }
    Label { objectName: "contentText"; anchorMin: Qt.point(0, 0.06); anchorMax: Qt.point(0.7, 0.34); anchoredPosition: Qt.point(180, 0); sizeDelta: Qt.point(-180, 0); font.pixelSize: 24; color: Theme.inkSoft; elide: Text.ElideRight; wrapMode: Text.NoWrap }
    Label { objectName: "dateText"; anchorMin: Qt.point(0.7, 0.62); anchorMax: Qt.point(1, 1); sizeDelta: Qt.point(-20, 0); font.pixelSize: 22; color: Theme.inkSoft; horizontalAlignment: Text.AlignRight }
    TextButton { objectName: "viewButton"; labelName: "buttonText"; anchorMin: Qt.point(0.85, 0.3); anchorMax: Qt.point(0.85, 0.3); sizeDelta: Qt.point(240, 90); pixelSize: 28 }
}
