import QtQuick
import Verdano.Platform

SceneObject {
    sizeDelta: Qt.point(200, 80)
    SceneText {
        objectName: "label"
        sizeDelta: Qt.point(180, 60)
    }
}
