// A rack tile: a light face with its letter and, small in the corner, its score.
import QtQuick
import Verdano.Platform

SceneObject {
    id: root
    objectName: "UITile"
    tag: "UITile"
    raycastTarget: true
    sizeDelta: Qt.point(148, 148)
    // A tile of the rack: the core names it ("A, points: 1", a joker as such).
    Accessible.role: Accessible.ListItem
    Accessible.name: accessibleName !== "" ? accessibleName : letterText.plainText
    Accessible.description: accessibleDescription
    Accessible.focusable: true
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
        id: letterText
        objectName: "letterString"
        followsSystemFont: false  // the tile's face keeps its proportions
        Accessible.ignored: true  // the tile says it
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
        followsSystemFont: false
        Accessible.ignored: true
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
