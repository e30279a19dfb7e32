// One row of the ratings: place, avatar with level, nickname, points. Its
// own colour is the row's (this player's row is highlighted; a gap row is
// made transparent and 20 tall by the controller, which also stacks rows).
import QtQuick
import Verdano.Platform
import Verdano.Scenes

SceneObject {
    id: root
    objectName: "RatingsItem"
    anchorMin: Qt.point(0, 1)
    anchorMax: Qt.point(1, 1)
    pivot: Qt.point(0.5, 1)
    sizeDelta: Qt.point(-10, 130)
    color: Theme.row
    Rectangle {
        anchors.fill: parent
        anchors.margins: 5
        radius: 22
        color: Theme.shown(root.color)
        border.color: root.color.a > 0 ? Theme.divider : Theme.none
        border.width: 2
    }
    Label {
        objectName: "place"
        anchorMin: Qt.point(0, 0); anchorMax: Qt.point(0, 1); pivot: Qt.point(0, 0.5)
        anchoredPosition: Qt.point(10, 0); sizeDelta: Qt.point(110, 0)
        font.pixelSize: 40; font.bold: true; horizontalAlignment: Text.AlignHCenter; wrapMode: Text.NoWrap
    }
    SceneButton {
        objectName: "avatar"
        color: Theme.none
        accessibleKey: "access_player_details"
        anchorMin: Qt.point(0, 0.5); anchorMax: Qt.point(0, 0.5); pivot: Qt.point(0, 0.5)
        anchoredPosition: Qt.point(125, 0); sizeDelta: Qt.point(106, 106)
        SceneImage { objectName: "avatarPicture"; raycastTarget: false; anchorMin: Qt.point(0, 0); anchorMax: Qt.point(1, 1); sizeDelta: Qt.point(0, 0); fillWithColor: false }
        SceneObject { objectName: "levelContainer"; anchorMin: Qt.point(1, 0); anchorMax: Qt.point(1, 0); anchoredPosition: Qt.point(-6, 8); sizeDelta: Qt.point(46, 46)
            Rectangle { anchors.fill: parent; radius: width / 2; color: Theme.accent; border.color: Theme.avatarRing; border.width: 3 }
            SceneText { objectName: "level"; anchorMin: Qt.point(0, 0); anchorMax: Qt.point(1, 1); sizeDelta: Qt.point(0, 0); font.pixelSize: 24; font.bold: true; horizontalAlignment: Text.AlignHCenter; color: Theme.inkOnAccent } }
    }
    Label {
        objectName: "nickName"
        anchorMin: Qt.point(0, 0); anchorMax: Qt.point(1, 1)
        anchoredPosition: Qt.point(60, 0); sizeDelta: Qt.point(-500, 0)
        font.pixelSize: 36; elide: Text.ElideRight; wrapMode: Text.NoWrap
    }
    Label {
        objectName: "points"
        anchorMin: Qt.point(1, 0); anchorMax: Qt.point(1, 1); pivot: Qt.point(1, 0.5)
        anchoredPosition: Qt.point(-30, 0); sizeDelta: Qt.point(190, 0)
        font.pixelSize: 36; font.bold: true; horizontalAlignment: Text.AlignRight; wrapMode: Text.NoWrap
    }
}
