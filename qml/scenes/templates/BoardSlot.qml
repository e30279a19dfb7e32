// A board cell as the controller places it: only where a drop lands; the
// board's ground draws the cells.
import QtQuick
import Verdano.Platform

SceneObject {
    objectName: "BoardSlot"
    ui: false
    width: 100
    height: 100
    colliderSize: Qt.size(1, 1)
    collisionLayer: 9
    // A cell: the core names it ("H8, double word, empty").
    Accessible.role: Accessible.Cell
    Accessible.name: accessibleName
    Accessible.description: accessibleDescription
    Accessible.focusable: true
}
