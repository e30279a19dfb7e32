// A round button that shows one icon.
import QtQuick
import Verdano.Platform

SceneButton {
    id: root
    property string glyph: ""
    property color tint: Theme.inkOnFill
    property int glyphSize: 80
    sizeDelta: Qt.point(150, 150)
    color: Theme.primary
    // What a screen reader says of the icon, by the button's name.
    accessibleKey: objectName.endsWith("CloseButton") ? "access_close" : ({
        statsButton: "access_stats", historyButton: "access_history", ratingsButton: "access_ratings",
        settingsButton: "access_settings", helpButton: "access_help", internetMenuButton: "access_game_menu",
        leftMenuButton: "access_game_menu", leftHomeButton: "access_home", swapButton: "access_swap",
        shuffleButton: "access_shuffle", recallButton: "access_recall", applyButton: "access_apply",
        hintButton: "access_hint", chatSendButton: "access_send", reportButton: "access_report",
        swapCancelButton: "access_cancel", swapConfirmButton: "access_swap_confirm",
        playersCountMinusButton: "access_players_fewer", playersCountPlusButton: "access_players_more",
        hintsCountMinusButton: "access_hints_fewer", hintsCountPlusButton: "access_hints_more",
        startGameButton: "access_start_game", restartButton: "access_restart", reviewButton: "access_review"
    })[objectName] || ""
    background.radius: width / 2
    Text {
        anchors.centerIn: parent
        text: root.glyph
        color: root.tint
        font.family: "Material Icons"
        font.pixelSize: root.glyphSize
    }
}
