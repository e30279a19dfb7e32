// A full-screen panel that slides in over the board; the controller sizes and moves it.
import QtQuick
import Verdano.Platform
import "Palette.js" as Palette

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
        color: Palette.ground
    }
    Item {
        id: body
        anchors.fill: parent
    }
}
