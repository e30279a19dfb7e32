// A tile on the board, tinted by the controller (applied, last turn, in
// progress); a tile the last turn laid wears the outline "lastMoveMark".
import QtQuick
import Verdano.Platform

SceneObject {
    id: root
    objectName: "BoardTile"
    tag: "BoardTile"
    ui: false
    width: 96
    height: 96
    colliderSize: Qt.size(0.96, 0.96)
    // A tile on the board: the core names it with its cell ("A, points: 1, on H8").
    Accessible.role: Accessible.StaticText
    Accessible.name: accessibleName !== "" ? accessibleName : letterText.plainText
    Accessible.description: accessibleDescription
    Rectangle {
        anchors.fill: parent
        radius: 14
        color: root.color
        border.color: Qt.darker(root.color, 1.35)
        border.width: 2
    }
    SceneObject {
        objectName: "lastMoveMark"
        active: false
        anchorMin: Qt.point(0, 0)
        anchorMax: Qt.point(1, 1)
        sizeDelta: Qt.point(4, 4)
        Rectangle {
            anchors.fill: parent
            radius: 16
            color: Theme.none
            border.color: Theme.lastMoveMark
            border.width: 8
        }
    }
    SceneText {
        id: letterText
        objectName: "letter"
        followsSystemFont: false  // the board zooms instead
        Accessible.ignored: true  // the tile says it
        anchorMin: Qt.point(0, 0)
        anchorMax: Qt.point(1, 1)
        sizeDelta: Qt.point(0, 0)
        color: Theme.tileInk
        font.family: Theme.family
        font.bold: true
        font.pixelSize: 60
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.NoWrap
    }
    SceneText {
        objectName: "score"
        followsSystemFont: false
        Accessible.ignored: true
        anchorMin: Qt.point(1, 0)
        anchorMax: Qt.point(1, 0)
        pivot: Qt.point(1, 0)
        anchoredPosition: Qt.point(-8, 4)
        sizeDelta: Qt.point(44, 30)
        color: Theme.tileInk
        font.family: Theme.family
        font.pixelSize: 22
        font.bold: true
        horizontalAlignment: Text.AlignRight
        wrapMode: Text.NoWrap
    }
}
