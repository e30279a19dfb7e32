/*
 * Draws one period of the ratings the menu holds as a stacked list of rows. The period buttons and
 * show() all pass through renderPeriod(), which marks the chosen button, and then renderRatings(),
 * which throws the old rows away and builds new ones from the JSON. A tap on an avatar closes the
 * dialog and hands the player's id to the showPlayerInfo callback.
 */
#include "menu/ratings_dialog.h"

#include "locale/language.h"
#include "menu/game_in_list.h"
#include "menu/menu_online.h"
#include "menu/player_stats_text.h"
#include "menu/row_stack.h"
#include "platform/scenes.h"
#include "platform/services.h"
#include "views/avatar.h"

namespace {

// "day_new" falls back on "day".
constexpr std::size_t kNewSuffix = 4;

}  // namespace

// The click listeners hold this pointer, so the dialog must stay alive and in place while its
// buttons can be tapped. The services and the menu are kept by reference and must outlive it.
RatingsDialog::RatingsDialog(platform::Services& services, const platform::Object& panel, MenuOnline& menu)
    : services_(services), menu_(menu) {
  dialog_.bind(panel);
  dayBtn = panel.find("dayBtn");
  weekBtn = panel.find("weekBtn");
  monthBtn = panel.find("monthBtn");
  yearBtn = panel.find("yearBtn");
  allBtn = panel.find("allBtn");
  listContainer = panel.find("listContainer");
  scrollContainer = panel.find("ratingsScroll");
  lastUpdateText = panel.find("lastUpdateText");
  emptyText = panel.find("ratingsEmptyText");
  dayBtn.addClickListener([this] { renderDay(); });
  weekBtn.addClickListener([this] { renderWeek(); });
  monthBtn.addClickListener([this] { renderMonth(); });
  yearBtn.addClickListener([this] { renderYear(); });
  allBtn.addClickListener([this] { renderAll(); });
  panel.find("ratingsCloseButton").addClickListener([this] { close(); });
}

void RatingsDialog::ApplyLanguage() {
  // Without a language the labels keep the text they already have.
  if (!Language::instance) return;
  const auto& lang = *Language::instance;
  auto& scenes = *services_.scenes;
  for (const auto& [name, key] :
       std::vector<std::pair<const char*, const char*>>{{"ratingsDialogTitle", "ratings_dialog_title"},
                                                        {"ratingsDialogDay", "ratings_dialog_day"},
                                                        {"ratingsDialogWeek", "ratings_dialog_week"},
                                                        {"ratingsDialogMonth", "ratings_dialog_month"},
                                                        {"ratingsDialogYear", "ratings_dialog_year"},
                                                        {"ratingsDialogAll", "ratings_dialog_all"},
                                                        {"ratingsEmptyText", "ratings_dialog_empty"}}) {
    scenes.find(name).setText(lang.getString(key));
  }
}

void RatingsDialog::show() {
  // Filled before it opens, and with the day each time: the period looked at last is not
  // remembered.
  renderDay();
  dialog_.open();
  scrollToTop();
}

void RatingsDialog::close() { dialog_.shut(); }

void RatingsDialog::allButtonsActive() {
  for (const auto* b : {&dayBtn, &weekBtn, &monthBtn, &yearBtn, &allBtn}) b->setInteractable(true);
}

void RatingsDialog::renderPeriod(const platform::Object& button, const char* ratingsType) {
  // Enabling all five first leaves exactly one button disabled, which shows the current period.
  allButtonsActive();
  button.setInteractable(false);
  renderRatings(ratingsType);
}

void RatingsDialog::renderDay() { renderPeriod(dayBtn, "day_new"); }
void RatingsDialog::renderWeek() { renderPeriod(weekBtn, "week_new"); }
void RatingsDialog::renderMonth() { renderPeriod(monthBtn, "month_new"); }
void RatingsDialog::renderYear() { renderPeriod(yearBtn, "year_new"); }
void RatingsDialog::renderAll() { renderPeriod(allBtn, "all_new"); }

void RatingsDialog::renderRatings(const std::string& ratingsType) {
  // Everything under listContainer is destroyed, not just the rows in items, so nothing permanent
  // may be placed there.
  for (auto& row : listContainer.children()) row.destroy();
  items.clear();

  // No "ratings" at all (an empty object), or the period in neither form:
  // both read as a period without rows.
  const net::JsonReader ratings(menu_.ratingsInfo);
  std::string name = ratingsType;
  // "day_new" has 7 characters, and 7 - 4 leaves "day". The length check keeps the subtraction
  // from wrapping around on a short name.
  if (!ratings.has(name) && name.size() > kNewSuffix) name.resize(name.size() - kNewSuffix);
  const net::Json& period = ratings.member(name).json();

  std::vector<platform::Object> rows;
  if (period.is_object()) {
    for (const auto& [key, value] : period.items()) {
      (void)key;  // the members' names mean nothing; their order is the list's
      const net::JsonReader r(value);
      RatingsItem item;
      item.row = services_.scenes->instantiate("RatingsItem", listContainer);
      item.place = item.row.find("place");
      item.avatar = item.row.find("avatar");
      item.nickName = item.row.find("nickName");
      item.points = item.row.find("points");
      const int n = r.integer("N");
      if (n != 0) {
        item.place.setText(std::to_string(n));
        Avatar pic(item.avatar);
        pic.setSprite(r.integer("avatar_id"));
        pic.setLevel(menu::numberText(r.number("level")));
        const int userId = r.integer("user_id");
        // The id is copied into the listener because the reader it came from is gone when the tap
        // happens. The ratings close first; with no callback set, the tap does nothing more.
        item.avatar.addClickListener([this, userId] {
          close();
          if (showPlayerInfo) showPlayerInfo(userId);
        });
        item.nickName.setPlainText(r.text("name"));
        item.points.setText(menu::numberText(r.number("points")));
        // The mere presence of "me" marks the row; its value is not read.
        if (r.has("me")) item.row.setColor(kMeColour);
      } else {
        // A jump in places: an empty strip, no place, avatar or name.
        item.gap = true;
        item.row.setColor(platform::Color{0, 0, 0, 0});
        for (const auto& child : item.row.children()) child.setActive(false);
        // The width stays and only the height changes. This has to come before stackRows(), which
        // reads each row's height.
        item.row.setSizeDelta({item.row.sizeDelta().x, kGapHeight});
      }
      item.row.setActive(true);
      // Copied before the next line moves the item away, so rows still holds a usable handle for
      // the stacking.
      rows.push_back(item.row);
      items.push_back(std::move(item));
    }
  }
  // Runs once all heights are final: a row 80 high, a gap of 20 and another row land at 0, -80 and
  // -100.
  menu::stackRows(listContainer, rows);
  emptyText.setActive(rows.empty());

  if (Language::instance) {
    // The age is read at drawing time, so the figure stands until the next render.
    lastUpdateText.setText(Language::instance->getFormattedString(
        "ratings_dialog_last_update", std::to_string(menu::minutesRoundedUp(menu_.ratingsLastUpdate))));
  }
  scrollToTop();
}

void RatingsDialog::scrollToTop() { scrollContainer.setNormalizedPosition({0, 1}); }
