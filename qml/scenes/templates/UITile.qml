// A rack tile: a light face with its letter and, small in the corner, its score.
import QtQuick
import Verdano.Platform

SceneObject {
    id: root
    objectName: "UITile"
    tag: "UITile"
    raycastTarget: true
    sizeDelta: Qt.point(148, 148)
    Rectangle {
        anchors.fill: parent
        anchors.margins: 3
        radius: width * 0.14
        color: root.color
        border.color: Theme.tileEdge
        border.width: 2
        gradient: Gradient {
            GradientStop { position: 0.0; color: Qt.lighter(root.color, 1.0) }
            GradientStop { position: 1.0; color: Qt.darker(root.color, 1.08) }
        }
    }
    SceneText {
        objectName: "letterString"
        anchorMin: Qt.point(0, 0)
        anchorMax: Qt.point(1, 1)
        sizeDelta: Qt.point(0, 0)
        color: Theme.tileInk
        font.family: Theme.family
        font.bold: true
        font.pixelSize: root.height * 0.58
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.NoWrap
    }
    SceneText {
        objectName: "letterScore"
        anchorMin: Qt.point(1, 0)
        anchorMax: Qt.point(1, 0)
        pivot: Qt.point(1, 0)
        anchoredPosition: Qt.point(-12, 8)
        sizeDelta: Qt.point(60, 44)
        color: Theme.tileInkSoft
        font.family: Theme.family
        font.bold: true
        font.pixelSize: root.height * 0.22
        horizontalAlignment: Text.AlignRight
        wrapMode: Text.NoWrap
    }
}
