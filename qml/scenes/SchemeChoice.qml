// One row of the settings: light, dark or as the system has it. Three
// buttons, the chosen one not clickable and drawn full (as the ratings' tabs).
import QtQuick
import Verdano.Platform

SceneObject {
    id: root
    anchorMin: Qt.point(0, 1)
    anchorMax: Qt.point(1, 1)
    pivot: Qt.point(0.5, 1)
    sizeDelta: Qt.point(-40, 110)
    SceneText {
        id: title
        objectName: "settingsColourSchemeText"
        anchorMin: Qt.point(0, 0)
        anchorMax: Qt.point(0.34, 1)
        sizeDelta: Qt.point(-20, 0)
        anchoredPosition: Qt.point(10, 0)
        color: Theme.ink
        font.family: Theme.family
        font.pixelSize: 36
    }
    Repeater {
        model: [{ button: "colourSchemeSystemButton", label: "settingsColourSchemeSystemText" },
                { button: "colourSchemeLightButton", label: "settingsColourSchemeLightText" },
                { button: "colourSchemeDarkButton", label: "settingsColourSchemeDarkText" }]
        SceneButton {
            id: choice
            required property var modelData
            required property int index
            objectName: modelData.button
            // "Colours: Dark": the row's title and the choice.
            spokenName: title.plainText + ": " + choiceLabel.plainText
            anchorMin: Qt.point(0.34 + index * 0.22, 0.5); anchorMax: Qt.point(0.34 + (index + 1) * 0.22, 0.5)
            sizeDelta: Qt.point(-12, 90)
            color: interactable ? Theme.tabIdle : Theme.primary
            background.opacity: 1
            background.radius: 26
            SceneText { id: choiceLabel; Accessible.ignored: true; objectName: choice.modelData.label; anchorMin: Qt.point(0, 0); anchorMax: Qt.point(1, 1); sizeDelta: Qt.point(-12, 0); color: choice.interactable ? Theme.ink : Theme.inkOnFill; font.family: Theme.family; font.pixelSize: 30; font.bold: true; horizontalAlignment: Text.AlignHCenter; wrapMode: Text.NoWrap; fontSizeMode: Text.HorizontalFit }
        }
    }
}
