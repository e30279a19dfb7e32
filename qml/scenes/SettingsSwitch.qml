// One row of the settings: a label the controller writes and a switch.
import QtQuick
import QtQuick.Controls.Material
import Verdano.Platform

SceneObject {
    id: root
    property alias labelName: label.objectName
    property alias toggleName: toggle.objectName
    anchorMin: Qt.point(0, 1)
    anchorMax: Qt.point(1, 1)
    pivot: Qt.point(0.5, 1)
    sizeDelta: Qt.point(-40, 110)
    // The switches in the game's green, not the style's accent.
    Material.accent: Theme.primary
    Material.theme: Theme.dark ? Material.Dark : Material.Light
    SceneText {
        id: label
        anchorMin: Qt.point(0, 0)
        anchorMax: Qt.point(1, 1)
        // From 20 in on the left to the switch's room on the right.
        sizeDelta: Qt.point(-220, 0)
        anchoredPosition: Qt.point(-90, 0)
        color: Theme.ink
        font.family: Theme.family
        font.pixelSize: 36
        Accessible.ignored: true  // the switch says it
    }
    SceneToggle {
        id: toggle
        anchorMin: Qt.point(1, 0.5)
        anchorMax: Qt.point(1, 0.5)
        pivot: Qt.point(1, 0.5)
        sizeDelta: Qt.point(180, 100)
        control.scale: 3
        spokenName: label.plainText
    }
}
