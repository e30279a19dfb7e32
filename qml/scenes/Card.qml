// A centred card over the screen (alerts and small dialogs).
import QtQuick
import Verdano.Platform

SceneObject {
    id: root
    default property alias content: body.data
    property alias body: body
    raycastTarget: true
    anchorMin: Qt.point(0.5, 0.5)
    anchorMax: Qt.point(0.5, 0.5)
    sizeDelta: Qt.point(900, 560)
    z: 40
    Rectangle {
        anchors.fill: parent
        radius: 40
        color: Theme.card
        border.color: Theme.cardLine
        border.width: 3
    }
    Item {
        id: body
        anchors.fill: parent
    }
}
