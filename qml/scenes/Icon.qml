// A Material Design icon by its code point (assets/ui/icons.json).
import QtQuick
import Verdano.Platform

SceneObject {
    id: root
    property string glyph: ""
    property color tint: Theme.inkOnFill
    property int pixelSize: 64
    Text {
        anchors.centerIn: parent
        text: root.glyph
        color: root.tint
        font.family: "Material Icons"
        font.pixelSize: root.pixelSize
    }
}
