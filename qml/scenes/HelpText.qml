// One help tab's text in the help dialog's scroll view: as tall as its text
// while shown, nothing while hidden, so the view scrolls the shown one only.
import QtQuick
import Verdano.Platform

SceneObject {
    id: root
    property alias textName: body.objectName
    active: false
    anchorMin: Qt.point(0, 1)
    anchorMax: Qt.point(1, 1)
    pivot: Qt.point(0.5, 1)
    sizeDelta: Qt.point(0, active ? body.label.implicitHeight + 40 : 0)
    SceneText {
        id: body
        anchorMin: Qt.point(0, 0)
        anchorMax: Qt.point(1, 1)
        pivot: Qt.point(0.5, 1)
        sizeDelta: Qt.point(-20, -40)
        color: Theme.ink
        font.family: Theme.family
        font.pixelSize: 34
        verticalAlignment: Text.AlignTop
    }
}
