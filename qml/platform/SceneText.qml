// A text widget: shows the object's markup (as rich text) in its colour, the
// markup's own colours as the palette shows them. Its pixel size follows the
// system's text size (SystemFont.scale); where the larger text would not fit
// its box, it shrinks back, never below the size the scene gave it. A screen
// reader reads the text (or the name the core wrote).
import QtQuick
import Verdano.Platform

SceneObject {
    id: root
    // The scene's font; the label draws it scaled.
    property font font
    // followsSystemFont (false: game pieces sized to their tile keep the
    // scene's size) is the scene object's.
    property alias horizontalAlignment: label.horizontalAlignment
    property alias verticalAlignment: label.verticalAlignment
    property alias wrapMode: label.wrapMode
    property alias fontSizeMode: label.fontSizeMode
    property alias lineHeight: label.lineHeight
    property alias elide: label.elide
    property alias label: label
    readonly property real fontScale: followsSystemFont ? SystemFont.scale : 1
    // The pixel size drawn: the scene's, times the scale, fitted to the box.
    property int shownPixelSize: 0

    Accessible.role: Accessible.StaticText
    Accessible.name: accessibleName !== "" ? accessibleName : plainText
    Accessible.description: accessibleDescription
    Accessible.ignored: accessibleName === "" && plainText === ""

    function overflows() {
        return label.truncated || label.contentWidth > label.width + 0.5 || label.contentHeight > label.height + 0.5
    }
    property bool fitting_: false
    function refit() {
        const base = root.font.pixelSize
        if (fitting_ || base <= 0)
            return
        let size = Math.round(base * fontScale)
        if (size <= base || label.width <= 0 || label.height <= 0) {
            shownPixelSize = size
            return
        }
        fitting_ = true
        shownPixelSize = size
        while (size > base && overflows()) {
            size = Math.max(base, Math.floor(size * 0.92))
            shownPixelSize = size
        }
        fitting_ = false
    }
    onFontChanged: refit()
    onFontScaleChanged: refit()
    Component.onCompleted: refit()

    Text {
        id: label
        anchors.fill: parent
        textFormat: Text.RichText
        text: Theme.inMarkup(root.html)
        color: root.color
        wrapMode: Text.WordWrap
        verticalAlignment: Text.AlignVCenter
        font: {
            const f = root.font
            const wanted = {
                family: f.family,
                weight: f.weight,
                italic: f.italic,
                letterSpacing: f.letterSpacing,
                capitalization: f.capitalization
            }
            if (f.pixelSize > 0)
                wanted.pixelSize = root.shownPixelSize > 0 ? root.shownPixelSize : f.pixelSize
            else
                wanted.pointSize = f.pointSize * root.fontScale
            return Qt.font(wanted)
        }
        onTextChanged: root.refit()
        onWidthChanged: root.refit()
        onHeightChanged: root.refit()
        onWrapModeChanged: root.refit()
    }
}
