// A text field the player can see before he taps it: a framed box, and a
// hint (the text the controller writes into hintName) while it is empty.
import QtQuick
import Verdano.Platform

SceneInput {
    id: root
    property alias hintName: hint.objectName
    font.family: Theme.family
    spokenName: hint.plainText
    field.leftPadding: 28
    field.rightPadding: 28
    field.color: Theme.ink
    field.verticalAlignment: TextInput.AlignVCenter
    field.background: Rectangle {
        radius: 20
        color: Theme.field
        border.color: root.field.activeFocus ? Theme.primary : Theme.fieldLine
        border.width: root.field.activeFocus ? 4 : 3
    }
    SceneText {
        id: hint
        anchorMin: Qt.point(0, 0)
        anchorMax: Qt.point(1, 1)
        sizeDelta: Qt.point(-56, 0)
        // Opacity, not visibility: the controller owns whether the hint is active.
        opacity: root.field.length === 0 && root.field.preeditText.length === 0 ? 1 : 0
        color: Theme.fieldHint
        font.family: Theme.family
        font.pixelSize: Math.round(root.font.pixelSize * 0.85)
        horizontalAlignment: root.field.horizontalAlignment
        wrapMode: Text.NoWrap
        elide: Text.ElideRight
        Accessible.ignored: true  // the field says it
    }
}
