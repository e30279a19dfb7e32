// The menu's notice of a failure the player did not see happen (a refused
// new player, a move refused after its game was left): over every dialog.
import QtQuick
import Verdano.Platform

Item {
    anchors.fill: parent
    z: 70

    MenuDialogPanel {
        objectName: "menuNoticeDialog"
        cardSize: Qt.point(900, 900)
        Text { anchors.horizontalCenter: parent.horizontalCenter; y: 40; text: "\ue002"; color: Theme.accent; font.family: "Material Icons"; font.pixelSize: 130 }
        Label { objectName: "menuNoticeTitle"; anchorMin: Qt.point(0, 0.66); anchorMax: Qt.point(1, 0.78); sizeDelta: Qt.point(-80, 0); font.pixelSize: 46; font.bold: true; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter; wrapMode: Text.WordWrap }
        Label { objectName: "menuNoticeText"; anchorMin: Qt.point(0, 0.27); anchorMax: Qt.point(1, 0.65); sizeDelta: Qt.point(-100, 0); font.pixelSize: 38; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter; wrapMode: Text.WordWrap }
        TextButton { objectName: "menuNoticeCloseButton"; labelName: "menuNoticeCloseText"; anchorMin: Qt.point(0.5, 0.13); anchorMax: Qt.point(0.5, 0.13); sizeDelta: Qt.point(360, 120); pixelSize: 38 }
    }
}
