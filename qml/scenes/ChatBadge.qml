// The chat's unread count on a button: a round badge on its upper right corner.
import QtQuick
import Verdano.Platform

SceneObject {
    id: root
    property alias textName: count.objectName
    active: false
    anchorMin: Qt.point(1, 1)
    anchorMax: Qt.point(1, 1)
    pivot: Qt.point(0.5, 0.5)
    anchoredPosition: Qt.point(-8, -8)
    sizeDelta: Qt.point(64, 64)
    z: 5
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Theme.danger
        border.color: Theme.avatarRing
        border.width: 4
    }
    SceneText {
        id: count
        anchorMin: Qt.point(0, 0)
        anchorMax: Qt.point(1, 1)
        sizeDelta: Qt.point(0, 0)
        color: Theme.inkOnFill
        font.family: Theme.family
        font.pixelSize: 32
        font.bold: true
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.NoWrap
    }
}
