// A switch: the player's flips reach the toggle listeners.
import QtQuick
import QtQuick.Controls
import Verdano.Platform

SceneObject {
    id: root
    raycastTarget: true
    Switch {
        id: control
        anchors.centerIn: parent
        checked: root.checked
        enabled: root.interactable
        onToggled: root.userToggle(checked)
    }
}
