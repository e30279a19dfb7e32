// A switch: the player's flips reach the toggle listeners.
import QtQuick
import QtQuick.Controls
import Verdano.Platform

SceneObject {
    id: root
    raycastTarget: true
    // The switch itself, for a scene that sizes or colours it.
    property alias control: control
    Switch {
        id: control
        anchors.centerIn: parent
        enabled: root.interactable
        onToggled: root.userToggle(checked)
    }
    // The code's value wins over whatever a tap left in the switch.
    Binding {
        target: control
        property: "checked"
        value: root.checked
    }
}
