// A text widget: shows the object's markup (as rich text) in its colour, the
// markup's own colours as the palette shows them.
import QtQuick
import Verdano.Platform

SceneObject {
    id: root
    property alias font: label.font
    property alias horizontalAlignment: label.horizontalAlignment
    property alias verticalAlignment: label.verticalAlignment
    property alias wrapMode: label.wrapMode
    property alias fontSizeMode: label.fontSizeMode
    property alias lineHeight: label.lineHeight
    property alias elide: label.elide
    property alias label: label
    Text {
        id: label
        anchors.fill: parent
        textFormat: Text.RichText
        text: Theme.inMarkup(root.html)
        color: root.color
        wrapMode: Text.WordWrap
        verticalAlignment: Text.AlignVCenter
    }
}
