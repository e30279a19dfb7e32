// One line of the statistics: a label on the left, its value on the right.
import QtQuick
import Verdano.Platform

SceneObject {
    id: root
    property alias labelName: label.objectName
    property alias valueName: value.objectName
    property int rowHeight: 56
    anchorMin: Qt.point(0, 1)
    anchorMax: Qt.point(1, 1)
    pivot: Qt.point(0.5, 1)
    sizeDelta: Qt.point(-40, rowHeight)
    Label {
        id: label
        anchorMin: Qt.point(0, 0); anchorMax: Qt.point(0.72, 1); sizeDelta: Qt.point(0, 0)
        font.pixelSize: 32; color: Theme.inkSoft
        elide: Text.ElideRight; wrapMode: Text.NoWrap
    }
    Label {
        id: value
        anchorMin: Qt.point(0.72, 0); anchorMax: Qt.point(1, 1); sizeDelta: Qt.point(0, 0)
        font.pixelSize: 34; font.bold: true
        horizontalAlignment: Text.AlignRight
        elide: Text.ElideRight; wrapMode: Text.NoWrap
    }
}
