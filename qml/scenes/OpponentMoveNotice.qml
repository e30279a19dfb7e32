// The opponent's exchange or skip, said for a few seconds as his turn comes
// in (Internet games): over the board, above the rack.
import QtQuick
import Verdano.Platform

SceneObject {
    objectName: "opponentMoveNotice"
    active: false
    anchorMin: Qt.point(0.5, 0.72)
    anchorMax: Qt.point(0.5, 0.72)
    sizeDelta: Qt.point(960, 150)
    z: 22
    Rectangle {
        anchors.fill: parent
        radius: 40
        color: Theme.opponentNotice
    }
    SceneText {
        objectName: "opponentMoveNoticeTxt"
        anchorMin: Qt.point(0, 0)
        anchorMax: Qt.point(1, 1)
        sizeDelta: Qt.point(-60, 0)
        color: Theme.inkOnFill
        font.family: Theme.family
        font.pixelSize: 52
        font.bold: true
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.NoWrap
        fontSizeMode: Text.HorizontalFit
    }
}
