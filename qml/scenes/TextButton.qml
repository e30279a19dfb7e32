// A button with one label; the label's name is the one the controller writes.
import QtQuick
import Verdano.Platform

SceneButton {
    id: root
    property alias labelName: label.objectName
    property alias labelText: label.text
    property alias pixelSize: label.font.pixelSize
    property color ink: Theme.inkOnFill
    color: Theme.primary
    background.radius: 28
    sizeDelta: Qt.point(420, 130)
    spokenName: label.plainText
    SceneText {
        id: label
        anchorMin: Qt.point(0, 0)
        anchorMax: Qt.point(1, 1)
        sizeDelta: Qt.point(-24, 0)
        color: root.ink
        font.family: Theme.family
        font.pixelSize: 44
        font.bold: true
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        Accessible.ignored: true  // the button says it
    }
}
