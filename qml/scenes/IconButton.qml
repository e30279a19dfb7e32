// A round button that shows one icon.
import QtQuick
import Verdano.Platform

SceneButton {
    id: root
    property string glyph: ""
    property color tint: Theme.inkOnFill
    property int glyphSize: 80
    sizeDelta: Qt.point(150, 150)
    color: Theme.primary
    background.radius: width / 2
    Text {
        anchors.centerIn: parent
        text: root.glyph
        color: root.tint
        font.family: "Material Icons"
        font.pixelSize: root.glyphSize
    }
}
