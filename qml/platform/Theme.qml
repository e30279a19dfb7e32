// The one palette of the game's screens (the singleton "Theme"; QtQuick has a
// type named Palette): every colour a scene draws, named by
// its role, in a light and a dark set. `dark` follows the platform's scheme
// (platform/appearance.h), which the client core sets from the player's choice
// or the system's setting; nothing else in the scenes spells a colour
// (tests/qml/check_colour_literals.py).
pragma Singleton
import QtQuick
import Verdano.Platform

QtObject {
    readonly property bool dark: ColourSchemeState.dark
    readonly property string family: "Roboto"

    // Surfaces.
    readonly property color ground: dark ? "#121612" : "#F3F1EA"      // behind the menu's cards
    readonly property color card: dark ? "#1E241E" : "#FFFFFF"        // cards, dialogs, panels
    readonly property color cardLine: dark ? "#3A433A" : "#D6D2C4"    // a card's edge
    readonly property color divider: dark ? "#343C34" : "#E0DDD2"     // a row's or panel's edge
    readonly property color row: dark ? "#252B25" : "#F7F5EE"         // a list row on a card
    readonly property color rowSunken: dark ? "#2A312A" : "#EFEBDD"   // a review row
    readonly property color statsBlock: dark ? "#222922" : "#F4F7F2"  // a block of figures
    readonly property color field: dark ? "#262D26" : "#FAF8F2"       // a text input
    readonly property color fieldLine: dark ? "#6F7B6F" : "#9AA59A"
    readonly property color fieldHint: dark ? "#8F9A8F" : "#8A948A"
    readonly property color track: dark ? "#3A423A" : "#E3E6DF"       // a bar's empty part
    readonly property color tabIdle: dark ? "#2C342C" : "#E6EBE4"     // a tab one can switch to
    readonly property color glyphMuted: dark ? "#5E665E" : "#C5C0B0"  // a faint arrow between rows
    readonly property color none: "transparent"

    // The tinted sections of the dialogs, one per kind of content.
    readonly property color sectionPlay: dark ? "#1F2E21" : "#EEF5EE"      // one device, nickname, settings of a game
    readonly property color sectionWarning: dark ? "#33291A" : "#FFF3E0"
    readonly property color sectionInfo: dark ? "#1E2531" : "#EEF2F8"      // friend game, sign-in, head to head
    readonly property color sectionInternet: dark ? "#2B2231" : "#F6EEF8"
    readonly property color sectionError: dark ? "#3A1F22" : "#FFEBEE"
    readonly property color sectionMuted: dark ? "#262B2E" : "#ECEFF1"
    readonly property color sectionInfoInk: dark ? "#A8C8F0" : "#1A3A6B"   // a title on sectionInfo

    // Text.
    readonly property color ink: dark ? "#E4EAE2" : "#1F2A1F"
    readonly property color inkSoft: dark ? "#A8B3A6" : "#5F6B5F"
    readonly property color inkOnFill: "#FFFFFF"                           // on primary, neutral, danger, the curtains
    readonly property color inkOnFillSoft: dark ? "#D6EBD7" : "#E8F5E9"   // second line on primary
    readonly property color inkOnAccent: "#1F2A1F"                         // on the accent (level badges)
    readonly property color primaryInk: dark ? "#81C784" : "#2E7D32"   // text in the brand's green
    readonly property color primaryInkStrong: dark ? "#A5D6A7" : "#1B5E20"
    readonly property color dangerInk: dark ? "#EF9A9A" : "#C62828"

    // Actions and marks.
    readonly property color primary: "#2E7D32"       // the main buttons
    readonly property color primaryStrong: "#1B5E20"
    readonly property color neutral: "#546E7A"       // close, cancel and second buttons
    readonly property color accent: "#FFC300"        // level badges, highlights
    readonly property color danger: "#C62828"        // error fills, unread counters
    readonly property color hintButton: "#F9A825"
    readonly property color signInButton: "#3B5998"
    readonly property color avatarRing: dark ? "#1E241E" : "#FFFFFF"   // the ring around a badge on an avatar
    readonly property color playerOne: dark ? "#1F3A24" : "#E8F5E9"    // the first player's chip and turns
    readonly property color playerTwo: dark ? "#1B2E40" : "#E3F2FD"    // the others'
    readonly property color chipLine: dark ? "#4A524A" : "#C9C3B1"     // the letters-left chip's edge
    readonly property color chipGlyph: dark ? "#6E7E86" : "#B0BEC5"
    readonly property color turnMark: dark ? "#1F3A24" : "#DDEFD8"
    readonly property color reviewPlayed: "#00838F"  // the review's buttons: the move played
    readonly property color reviewBest: "#2E7D32"    // and the best one
    readonly property color toast: "#2F3B2F"
    readonly property color waitIcon: "#A5D6A7"
    readonly property color cupGlass: "#81D4FA"
    readonly property color cupBronze: "#CD7F32"
    readonly property color cupSilver: "#A7B1B7"
    readonly property color cupGold: "#FFC300"

    // Curtains and banners over the screen.
    readonly property color curtain: "#99000000"
    readonly property color curtainDeep: "#CC000000"
    readonly property color loadingCurtain: "#CC1B5E20"
    readonly property color turnBanner: "#E61B5E20"
    readonly property color waitPanel: "#F21B5E20"
    readonly property color opponentNotice: "#E6512DA8"
    readonly property color handOffCover: dark ? "#10301A" : "#1B5E20"  // one-device games between turns: opaque
    readonly property color offlineCurtain: "#E6101810"
    readonly property color introTop: "#2E7D32"
    readonly property color introBottom: "#1B5E20"

    // The board. Tiles keep a light face in both sets (the rules' tints show
    // on it, set by the client core), so their letters stay dark.
    readonly property color table: dark ? "#161A16" : "#DCD6C6"        // behind the board
    readonly property color boardFrame: dark ? "#3B3A33" : "#B7AD93"
    readonly property color cell: dark ? "#2B302B" : "#F4EFE3"
    readonly property color cellLine: dark ? "#454C45" : "#D3CBB8"
    readonly property color premiumTripleWord: dark ? "#B3362B" : "#E04A3A"
    readonly property color premiumDoubleWord: dark ? "#8E4560" : "#F4A7B4"
    readonly property color premiumTripleLetter: dark ? "#1E4FA0" : "#2E7FD2"
    readonly property color premiumDoubleLetter: dark ? "#2B6383" : "#A9D4F5"
    readonly property color premiumTripleInk: "#FFFFFF"                 // on the triple cells and the centre
    readonly property color premiumDoubleInk: dark ? "#F1ECEE" : "#1F2A1F"
    readonly property color slotShade: dark ? "#26FFFFFF" : "#1A000000" // an empty place of the rack
    readonly property color tilePlain: "#FFFFFF"                        // a plain tile away from the rack
    readonly property color tileFace: "#FFF8E1"                         // the joker's letters
    readonly property color tileEdge: "#B9B09A"
    readonly property color tileInk: "#1F2A1F"
    readonly property color tileInkSoft: "#5F6B5F"
    readonly property color lastMoveMark: dark ? "#FF8A65" : "#D84315"  // the outline of the last turn's tiles

    // House ads: their own colours in both sets.
    readonly property color adGround: "#2E4A62"
    readonly property color adPageGround: "#16283A"
    readonly property color adTag: "#F2C14E"
    readonly property color adTitle: "#FFFFFF"
    readonly property color adText: "#DDE6EE"
    readonly property color switchKnobEdge: dark ? "#5C655C" : "#BDBDBD"

    // The colours the client core sets on rows and bubbles (the player's own
    // row or message, an unread entry, a read one) as the scene shows them:
    // as set in the light set; in the dark set the light ones turn dark so
    // that the light text on them reads. Tile tints pass as they are.
    readonly property color coreHighlight: "#FFCC32"
    readonly property color coreRead: "#FFFFFF"
    readonly property color highlightDark: "#4A3B10"
    // The colours the core's markup names (<color=green> in the time line and
    // the statistics, the meanings' tags, "black" for a word): as named in the
    // light set; in the dark set lighter ones that read on the dark cards.
    readonly property var markupDark: ({
        "black": ink, "grey": inkSoft, "gray": inkSoft, "green": primaryInk, "red": dangerInk,
        "purple": "#CE93D8", "magenta": "#F48FB1", "darkblue": "#90CAF9", "teal": "#80CBC4"
    })
    // Rich text (SceneText's) with its <font color> in the scheme's colours.
    function inMarkup(html) {
        if (!dark || html.indexOf("<font color=") < 0)
            return html
        return html.replace(/<font color="([^"]+)">/g, function (tag, name) {
            const mapped = markupDark[name.toLowerCase()]
            return mapped === undefined ? tag : '<font color="' + mapped + '">'
        })
    }
    function shown(c) {
        if (!dark)
            return c
        if (Qt.colorEqual(c, coreHighlight))
            return highlightDark
        if (Qt.colorEqual(c, coreRead))
            return card
        return c
    }
}
