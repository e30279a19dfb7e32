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
    // The name a screen reader says of the field: the core's, else the
    // scene's hint.
    property string spokenName: ""
    TextField {
        id: field
        anchors.fill: parent
        enabled: root.interactable
        onTextEdited: root.userEdit(text)
        onAccepted: root.userSubmit()
        Accessible.name: root.accessibleName !== "" ? root.accessibleName
                       : root.spokenName !== "" ? root.spokenName : placeholderText
        Accessible.description: root.accessibleDescription
    }
    Binding {
        target: field
        property: "text"
        value: root.inputText
    }
}
