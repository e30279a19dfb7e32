// The frame of the seat whose turn it is; the controller shows one at a time.
import QtQuick
import Verdano.Platform

SceneObject {
    objectName: "turnMark"
    active: false
    anchorMin: Qt.point(0, 0)
    anchorMax: Qt.point(1, 1)
    sizeDelta: Qt.point(0, 0)
    Rectangle {
        anchors.fill: parent
        radius: 20
        color: Theme.turnMark
        border.color: Theme.primary
        border.width: 6
    }
    // A dot at the left edge, so the mark reads without colour too.
    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        x: 14
        width: 16
        height: 16
        radius: 8
        color: Theme.primary
    }
}
