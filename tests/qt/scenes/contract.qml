// The scene of the contract tests; the twin builds the same objects in C++
// (platform_under_test.cpp). Keep the two alike.
import QtQuick
import Verdano.Platform

SceneObject {
    objectName: "Canvas"
    anchorMin: Qt.point(0, 0)
    anchorMax: Qt.point(1, 1)
    sizeDelta: Qt.point(0, 0)

    SceneText {
        objectName: "title"
        anchoredPosition: Qt.point(0, 800)
        sizeDelta: Qt.point(600, 100)
        text: "Hello"
    }
    SceneObject {
        objectName: "panel"
        tag: "UIPanel"
        raycastTarget: true
        anchorMin: Qt.point(0, 0)
        anchorMax: Qt.point(1, 1)
        sizeDelta: Qt.point(0, 0)

        SceneButton {
            objectName: "applyButton"
            sizeDelta: Qt.point(300, 150)
        }
        SceneObject {
            objectName: "list"
            anchoredPosition: Qt.point(0, -500)
            sizeDelta: Qt.point(800, 400)
        }
        SceneInput {
            objectName: "nameInput"
            anchoredPosition: Qt.point(0, 400)
            sizeDelta: Qt.point(600, 100)
        }
        SceneToggle {
            objectName: "soundToggle"
            anchoredPosition: Qt.point(0, 600)
            sizeDelta: Qt.point(200, 100)
        }
        SceneObject {
            objectName: "dragTile"
            anchoredPosition: Qt.point(-300, 0)
            sizeDelta: Qt.point(100, 100)
            colliderSize: Qt.size(100, 100)
        }
    }
    SceneObject {
        objectName: "overlay"
        raycastTarget: true
        sizeDelta: Qt.point(100, 100)
    }
    SceneObject {
        objectName: "hiddenThing"
        active: false
        SceneObject {
            objectName: "insideHidden"
        }
    }
    SceneScroll {
        objectName: "history"
        anchoredPosition: Qt.point(0, -800)
        sizeDelta: Qt.point(400, 200)
        SceneObject {
            objectName: "historyBody"
            anchorMin: Qt.point(0, 1)
            anchorMax: Qt.point(1, 1)
            pivot: Qt.point(0.5, 1)
            sizeDelta: Qt.point(0, 1000)
        }
    }
    SceneWorld {
        objectName: "world"
        SceneObject {
            objectName: "cell"
            ui: false
            width: 100
            height: 100
            localPosition: Qt.vector3d(1, 2, 0)
            colliderSize: Qt.size(1, 1)
            collisionLayer: 9
        }
    }
}
