/*
 * Wires the exit question's two buttons once, in the constructor: yes quits through the device
 * service, no shuts the dialog and leaves it ready to open again.
 */
#include "menu/exit_confirm_dialog.h"

#include "platform/device.h"
#include "platform/services.h"

ExitConfirmDialog::ExitConfirmDialog(platform::Services& services, const platform::Object& panel)
    : services_(services) {
  dialog_.bind(panel);
  panel.find("exitConfirmYesButton").addClickListener([this] { QuitApp(); });
  panel.find("exitConfirmNoButton").addClickListener([this] { close(); });
}

void ExitConfirmDialog::show() { dialog_.open(); }

void ExitConfirmDialog::close() { dialog_.shut(); }

void ExitConfirmDialog::QuitApp() { services_.device->quit(); }
