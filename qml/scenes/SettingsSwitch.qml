// One row of the settings: a label the controller writes and a switch.
import QtQuick
import Verdano.Platform
import "Palette.js" as Palette

SceneObject {
    id: root
    property alias labelName: label.objectName
    property alias toggleName: toggle.objectName
    anchorMin: Qt.point(0, 1)
    anchorMax: Qt.point(1, 1)
    pivot: Qt.point(0.5, 1)
    sizeDelta: Qt.point(-40, 110)
    SceneText {
        id: label
        anchorMin: Qt.point(0, 0)
        anchorMax: Qt.point(1, 1)
        pivot: Qt.point(0, 0.5)
        sizeDelta: Qt.point(-200, 0)
        anchoredPosition: Qt.point(-100, 0)
        color: Palette.ink
        font.family: Palette.family
        font.pixelSize: 36
    }
    SceneToggle {
        id: toggle
        anchorMin: Qt.point(1, 0.5)
        anchorMax: Qt.point(1, 0.5)
        pivot: Qt.point(1, 0.5)
        sizeDelta: Qt.point(170, 100)
        control.scale: 2
    }
}
