// A round button that shows one icon.
import QtQuick
import Verdano.Platform
import "Palette.js" as Palette

SceneButton {
    id: root
    property string glyph: ""
    property color tint: "white"
    property int glyphSize: 80
    sizeDelta: Qt.point(150, 150)
    color: Palette.primary
    background.radius: width / 2
    Text {
        anchors.centerIn: parent
        text: root.glyph
        color: root.tint
        font.family: "Material Icons"
        font.pixelSize: root.glyphSize
    }
}
