import QtQuick
import Verdano.Platform

SceneObject {
    ui: false
    width: 100
    height: 100
    colliderSize: Qt.size(1, 1)
    collisionLayer: 9
}
