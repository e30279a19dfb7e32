// A button: a tap on it (shown and interactable) runs its click listeners.
import QtQuick
import Verdano.Platform

SceneObject {
    id: root
    raycastTarget: true
    property alias background: face
    property alias pressed: tap.pressed
    // The name a screen reader says: the core's, else the text of this key
    // (SceneTexts, in the interface language), else the scene's label text.
    property string accessibleKey: ""
    property string spokenName: ""
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName !== "" ? accessibleName
                   : accessibleKey !== "" ? (SceneTexts.texts[accessibleKey] || "") : spokenName
    Accessible.description: accessibleDescription
    Accessible.focusable: true
    Accessible.onPressAction: if (root.interactable && root.visible) root.tap()
    Rectangle {
        id: face
        anchors.fill: parent
        color: root.color
        opacity: root.interactable ? 1 : 0.5
        radius: 12
    }
    TapHandler {
        id: tap
        enabled: root.interactable
        // The keyboard's word still being composed belongs to the field: a
        // tap on send or check takes the text as it shows.
        onTapped: {
            Qt.inputMethod.commit()
            root.tap()
        }
    }
}
