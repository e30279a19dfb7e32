// A rack slot: the place a rack tile rests in.
import QtQuick
import Verdano.Platform

SceneObject {
    objectName: "UISlot"
    tag: "UISlot"
    raycastTarget: true
    sizeDelta: Qt.point(150, 150)
    Rectangle {
        anchors.fill: parent
        anchors.margins: 6
        radius: 16
        color: Theme.slotShade
    }
}
