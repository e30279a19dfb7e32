// A full-screen panel that slides in over the board; the controller sizes and moves it.
import QtQuick
import Verdano.Platform

SceneObject {
    id: root
    default property alias content: body.data
    tag: "UIPanel"
    raycastTarget: true
    anchoredPosition: Qt.point(-1080, 0)
    sizeDelta: Qt.point(1080, 1920)
    z: 30
    Rectangle {
        anchors.fill: parent
        color: Theme.ground
    }
    Item {
        id: body
        anchors.fill: parent
    }
}
