#pragma once
// Plugs the LES lists into the link: the reply parsers of "stat -n" and of
// the "status -n" exchange, and the LES names the link's own parsers show.
class QObject;

namespace LesHandlers {
// Called once at start-up. The LES names stay installed as the link's
// LesNames for as long as `owner` (the main window) lives.
void registerHandlers(QObject* owner);
} // namespace LesHandlers
