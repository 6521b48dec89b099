#pragma once
// The electronic forms in the main window: the Forms menu built from the
// forms folder, the forms server, and a form opened in the browser view.
// wire() installs the ElectronicForms services and the Forms entries' command
// for the main window's lifetime (once; a stand-in installed before is kept).
class MainForm;
class HttpServer;

namespace ElectronicFormsWindow {

void wire(MainForm* form);

// Fills the Forms menu from the forms folder; the number of forms listed.
int UpdateElectronicFormsMenu(MainForm* form);
// Opens form `index` (0 to 63) in the browser view.
void mnuForm_Click(MainForm* form, int index);
// Puts catch report `n` (CatchReports/CatchReport<n>.txt) into the editor,
// when it exists. Kept for the forms that write catch reports; nothing calls
// it yet.
void LoadCatchReport(MainForm* form, int n);
// The server of the window wired (nullptr when none is).
HttpServer* server(MainForm* form);

} // namespace ElectronicFormsWindow
