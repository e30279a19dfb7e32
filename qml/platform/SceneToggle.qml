// A switch: the player's flips reach the toggle listeners.
import QtQuick
import QtQuick.Controls
import Verdano.Platform

SceneObject {
    id: root
    raycastTarget: true
    // The switch itself, for a scene that sizes or colours it.
    property alias control: control
    // The name a screen reader says: the core's, else the scene's label text.
    property string spokenName: ""
    Accessible.role: Accessible.CheckBox
    Accessible.name: accessibleName !== "" ? accessibleName : spokenName
    Accessible.description: accessibleDescription
    Accessible.checkable: true
    Accessible.checked: root.checked
    Accessible.focusable: true
    Accessible.onToggleAction: if (root.interactable) root.userToggle(!root.checked)
    Accessible.onPressAction: if (root.interactable) root.userToggle(!root.checked)
    Switch {
        id: control
        anchors.centerIn: parent
        enabled: root.interactable
        onToggled: root.userToggle(checked)
        Accessible.ignored: true  // the object says it, with the core's name
    }
    // A flat knob: the handle's shadow layer was left undrawn the first time
    // a window showed a switch, so the knob was missing.
    Binding {
        target: control.indicator && control.indicator.handle ? control.indicator.handle : null
        property: "layer.enabled"
        value: false
    }
    // Without its shadow a white knob needs an edge on a white card.
    Binding {
        target: control.indicator && control.indicator.handle ? control.indicator.handle : null
        property: "border.color"
        value: Theme.switchKnobEdge
    }
    Binding {
        target: control.indicator && control.indicator.handle ? control.indicator.handle : null
        property: "border.width"
        value: 1
    }
    // The code's value wins over whatever a tap left in the switch.
    Binding {
        target: control
        property: "checked"
        value: root.checked
    }
}
