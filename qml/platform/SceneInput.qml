// An input field of plain text: edits and submits reach the core.
import QtQuick
import QtQuick.Controls
import Verdano.Platform

SceneObject {
    id: root
    raycastTarget: true
    property alias placeholderText: field.placeholderText
    property alias maximumLength: field.maximumLength
    property alias font: field.font
    property alias field: field
    TextField {
        id: field
        anchors.fill: parent
        enabled: root.interactable
        onTextEdited: root.userEdit(text)
        onAccepted: root.userSubmit()
    }
    Binding {
        target: field
        property: "text"
        value: root.inputText
    }
}
