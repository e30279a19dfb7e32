// The menu's rematch dialogs: an opponent's invitation (play or decline)
// and the notice that an opponent declined the player's offer.
import QtQuick
import Verdano.Platform

Item {
    anchors.fill: parent
    z: 60

    MenuDialogPanel {
        objectName: "rematchDialog"
        cardSize: Qt.point(900, 860)
        Text { anchors.horizontalCenter: parent.horizontalCenter; y: 40; text: "\ue042"; color: Theme.primary; font.family: "Material Icons"; font.pixelSize: 140 }
        Label { objectName: "rematchDialogTitle"; anchorMin: Qt.point(0, 0.6); anchorMax: Qt.point(1, 0.76); sizeDelta: Qt.point(-80, 0); font.pixelSize: 50; font.bold: true; horizontalAlignment: Text.AlignHCenter }
        Label { objectName: "rematchDialogText"; anchorMin: Qt.point(0, 0.3); anchorMax: Qt.point(1, 0.6); sizeDelta: Qt.point(-100, 0); font.pixelSize: 38; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter; wrapMode: Text.WordWrap }
        TextButton { objectName: "rematchDeclineButton"; labelName: "rematchDeclineText"; anchorMin: Qt.point(0.27, 0.14); anchorMax: Qt.point(0.27, 0.14); sizeDelta: Qt.point(360, 120); color: Theme.neutral; pixelSize: 38 }
        TextButton { objectName: "rematchAcceptButton"; labelName: "rematchAcceptText"; anchorMin: Qt.point(0.73, 0.14); anchorMax: Qt.point(0.73, 0.14); sizeDelta: Qt.point(360, 120); pixelSize: 38 }
    }

    MenuDialogPanel {
        objectName: "rematchNoticeDialog"
        cardSize: Qt.point(900, 640)
        Label { objectName: "rematchNoticeText"; anchorMin: Qt.point(0, 0.38); anchorMax: Qt.point(1, 0.9); sizeDelta: Qt.point(-100, 0); font.pixelSize: 40; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter; wrapMode: Text.WordWrap }
        TextButton { objectName: "rematchNoticeCloseButton"; labelName: "rematchNoticeCloseText"; anchorMin: Qt.point(0.5, 0.18); anchorMax: Qt.point(0.5, 0.18); sizeDelta: Qt.point(360, 120); pixelSize: 38 }
    }
}
