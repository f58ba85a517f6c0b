// Placeholder definitions so that the game links while its parts are being written.
// Each is weak: the real definition in its own file replaces it. This file goes
// away once every operation exists.
#include "game/Unit1.h"
#include "toolkit/Error.h"

namespace {
// Gives methods of TForm1 a body that throws tk::Error with the method's name, so a call to
// showtitle ends in "not built yet: showtitle". Each body goes through one helper, and its
// [[noreturn]] is what lets the methods that return an int or a string do without a return
// statement. The weak attribute has to stay on each definition, because two ordinary definitions
// of one method would clash at link time. The bodies neither read their arguments nor change the
// form, so a call has no effect beyond the exception.
[[noreturn]] void missing(const char* what) { throw tk::Error(std::string("not built yet: ") + what); }
}  // namespace

// FormCreate.cpp has ordinary definitions of this method and the next two, and ImagefromRS.cpp has
// one of the fourth; with those files linked, these four bodies never run.
__attribute__((weak)) void TForm1::FormCreate() { missing("FormCreate"); }
__attribute__((weak)) void TForm1::gamestart() { missing("gamestart"); }
__attribute__((weak)) void TForm1::gameclose() { missing("gameclose"); }
// The parameter names are commented out because the body uses none of them: this avoids
// unused-parameter warnings yet still shows the order of the arguments.
__attribute__((weak)) void TForm1::ImagefromRS(std::string_view /*component*/, std::u16string_view /*filename*/, std::string_view /*extension*/) { missing("ImagefromRS"); }
// FormCreate calls this as its last step, and only when a save exists. By then the counters are
// zeroed, the four captions blanked, and loadsettings and loadseenlines have returned.
__attribute__((weak)) void TForm1::showtitle() { missing("showtitle"); }
// gamestart calls this after setting story to 1 and clearing flag and item, but before it sets
// unsavedprogress to false; an exception from here leaves that last assignment undone.
__attribute__((weak)) void TForm1::messagestart() { missing("messagestart"); }
// Throws instead of returning an empty string, which a caller could take for a real result. The
// same holds for the other methods that return a value.
__attribute__((weak)) std::u16string TForm1::readstory() { missing("readstory"); }
__attribute__((weak)) void TForm1::mesmodeon() { missing("mesmodeon"); }
__attribute__((weak)) void TForm1::mesmodeoff() { missing("mesmodeoff"); }
__attribute__((weak)) void TForm1::clickmes() { missing("clickmes"); }
__attribute__((weak)) void TForm1::ClicklabelClick(tk::Control& /*Sender*/) { missing("ClicklabelClick"); }
__attribute__((weak)) void TForm1::MeswinClick(tk::Control& /*Sender*/) { missing("MeswinClick"); }
__attribute__((weak)) void TForm1::showselect() { missing("showselect"); }
__attribute__((weak)) void TForm1::clearselect() { missing("clearselect"); }
__attribute__((weak)) void TForm1::Selectmove() { missing("Selectmove"); }
__attribute__((weak)) void TForm1::SelectMouseMove(tk::Control& /*Sender*/) { missing("SelectMouseMove"); }
__attribute__((weak)) void TForm1::SelectMouseLeave(tk::Control& /*Sender*/) { missing("SelectMouseLeave"); }
__attribute__((weak)) void TForm1::SelectClick(tk::Control& /*Sender*/) { missing("SelectClick"); }
__attribute__((weak)) void TForm1::selectdecide(int /*i*/) { missing("selectdecide"); }
__attribute__((weak)) void TForm1::showplace() { missing("showplace"); }
__attribute__((weak)) void TForm1::clearplace() { missing("clearplace"); }
// The number does not reach the message: placename(3) and placename(7) report the same text.
__attribute__((weak)) std::u16string TForm1::placename(int /*placeno*/) { missing("placename"); }
__attribute__((weak)) void TForm1::showobj(int /*no*/, std::u16string_view /*filename*/, int /*x*/, int /*y*/) { missing("showobj"); }
__attribute__((weak)) void TForm1::showppl(int /*no*/, std::u16string_view /*filename*/, int /*x*/, int /*y*/) { missing("showppl"); }
__attribute__((weak)) void TForm1::koudouon() { missing("koudouon"); }
__attribute__((weak)) void TForm1::showcommand() { missing("showcommand"); }
__attribute__((weak)) void TForm1::clearcommand() { missing("clearcommand"); }
__attribute__((weak)) void TForm1::com_basic(int /*comno*/) { missing("com_basic"); }
// Each of the four handlers is a symbol of its own, so one can gain its real definition while the
// others still throw; the digit in the message tells which was reached.
__attribute__((weak)) void TForm1::Com1Click(tk::Control& /*Sender*/) { missing("Com1Click"); }
__attribute__((weak)) void TForm1::Com2Click(tk::Control& /*Sender*/) { missing("Com2Click"); }
__attribute__((weak)) void TForm1::Com3Click(tk::Control& /*Sender*/) { missing("Com3Click"); }
__attribute__((weak)) void TForm1::Com4Click(tk::Control& /*Sender*/) { missing("Com4Click"); }
__attribute__((weak)) void TForm1::cmdbutton1() { missing("cmdbutton1"); }
__attribute__((weak)) void TForm1::cmdbutton2() { missing("cmdbutton2"); }
__attribute__((weak)) void TForm1::cmdbutton3() { missing("cmdbutton3"); }
__attribute__((weak)) void TForm1::cmdbutton4() { missing("cmdbutton4"); }
__attribute__((weak)) void TForm1::ComMouseMove(tk::Control& /*Sender*/) { missing("ComMouseMove"); }
__attribute__((weak)) void TForm1::ComMouseLeave(tk::Control& /*Sender*/) { missing("ComMouseLeave"); }
__attribute__((weak)) void TForm1::default_message_koudou() { missing("default_message_koudou"); }
__attribute__((weak)) void TForm1::act_caption_scroll() { missing("act_caption_scroll"); }
__attribute__((weak)) void TForm1::clear_act_caption() { missing("clear_act_caption"); }
// A string view does not own its characters, so a real definition that keeps the text after the
// call has to copy it.
__attribute__((weak)) void TForm1::act_caption_entry(std::u16string_view /*text*/) { missing("act_caption_entry"); }
__attribute__((weak)) void TForm1::balloon_place(char16_t /*n*/) { missing("balloon_place"); }
__attribute__((weak)) void TForm1::atkeffect() { missing("atkeffect"); }
__attribute__((weak)) void TForm1::dmgeffect() { missing("dmgeffect"); }
__attribute__((weak)) void TForm1::showactor() { missing("showactor"); }
__attribute__((weak)) void TForm1::actorwalk(std::u16string_view /*dir*/) { missing("actorwalk"); }
__attribute__((weak)) void TForm1::actormove() { missing("actormove"); }
__attribute__((weak)) void TForm1::movecancel() { missing("movecancel"); }
__attribute__((weak)) void TForm1::ClicklabelMouseDown(tk::Control& /*Sender*/, tk::MouseButton /*Button*/, int /*X*/, int /*Y*/) { missing("ClicklabelMouseDown"); }
// Unlike the down and up handlers, this one is given no button, so its arguments alone cannot tell
// whether one is held.
__attribute__((weak)) void TForm1::ClicklabelMouseMove(tk::Control& /*Sender*/, int /*X*/, int /*Y*/) { missing("ClicklabelMouseMove"); }
__attribute__((weak)) void TForm1::ClicklabelMouseUp(tk::Control& /*Sender*/, tk::MouseButton /*Button*/, int /*X*/, int /*Y*/) { missing("ClicklabelMouseUp"); }
// The helper keeps no record of earlier calls, so a handler that is called repeatedly throws every
// time.
__attribute__((weak)) void TForm1::movetimerTimer(tk::Timer& /*Sender*/) { missing("movetimerTimer"); }
__attribute__((weak)) void TForm1::openmenu() { missing("openmenu"); }
__attribute__((weak)) void TForm1::closemenu() { missing("closemenu"); }
__attribute__((weak)) void TForm1::cmdbuttonmenu() { missing("cmdbuttonmenu"); }
__attribute__((weak)) void TForm1::CommenuClick(tk::Control& /*Sender*/) { missing("CommenuClick"); }
__attribute__((weak)) int TForm1::getitem(int /*getno*/) { missing("getitem"); }
__attribute__((weak)) void TForm1::lostitem(int /*lostno*/) { missing("lostitem"); }
__attribute__((weak)) int TForm1::haveitem() { missing("haveitem"); }
__attribute__((weak)) std::u16string TForm1::itemname(int /*itemno*/) { missing("itemname"); }
__attribute__((weak)) std::u16string TForm1::itemtext(int /*itemno*/) { missing("itemtext"); }
__attribute__((weak)) void TForm1::cmd_item() { missing("cmd_item"); }
__attribute__((weak)) void TForm1::showitem() { missing("showitem"); }
__attribute__((weak)) void TForm1::itemdown() { missing("itemdown"); }
__attribute__((weak)) void TForm1::itemup() { missing("itemup"); }
__attribute__((weak)) void TForm1::Itemcursor_downClick(tk::Control& /*Sender*/) { missing("Itemcursor_downClick"); }
__attribute__((weak)) void TForm1::Itemcursor_upClick(tk::Control& /*Sender*/) { missing("Itemcursor_upClick"); }
__attribute__((weak)) void TForm1::CursorMouseMove(tk::Control& /*Sender*/, int /*X*/, int /*Y*/) { missing("CursorMouseMove"); }
__attribute__((weak)) void TForm1::CursorMouseLeave(tk::Control& /*Sender*/) { missing("CursorMouseLeave"); }
__attribute__((weak)) void TForm1::selectitemdecide() { missing("selectitemdecide"); }
__attribute__((weak)) void TForm1::itemuseon() { missing("itemuseon"); }
__attribute__((weak)) void TForm1::itemcancel() { missing("itemcancel"); }
// Throws before any file is opened, so an existing save stays as it was; loadgamefile likewise
// throws before any game state changes.
__attribute__((weak)) void TForm1::savegamefile() { missing("savegamefile"); }
__attribute__((weak)) void TForm1::loadgamefile() { missing("loadgamefile"); }
__attribute__((weak)) void TForm1::decidesave() { missing("decidesave"); }
__attribute__((weak)) void TForm1::savemode() { missing("savemode"); }
__attribute__((weak)) void TForm1::loadmode() { missing("loadmode"); }
// Takes one UTF-16 code unit, while the next two take an int. Parameter types are part of the
// symbol, so the real definition must keep them to replace this one.
__attribute__((weak)) void TForm1::FormKeyPress(char16_t /*Key*/) { missing("FormKeyPress"); }
__attribute__((weak)) void TForm1::FormKeyDown(int /*Key*/) { missing("FormKeyDown"); }
__attribute__((weak)) void TForm1::FormKeyUp(int /*Key*/) { missing("FormKeyUp"); }
__attribute__((weak)) void TForm1::playmidi(std::u16string_view /*s*/) { missing("playmidi"); }
__attribute__((weak)) void TForm1::stopmidi() { missing("stopmidi"); }
__attribute__((weak)) void TForm1::MediaPlayer1Notify(tk::MediaPlayer& /*Sender*/) { missing("MediaPlayer1Notify"); }
__attribute__((weak)) void TForm1::MiditimerTimer(tk::Timer& /*Sender*/) { missing("MiditimerTimer"); }
__attribute__((weak)) void TForm1::midifadein() { missing("midifadein"); }
// Deleting one of these lines before an ordinary definition is linked turns the run-time exception
// into an undefined symbol at link time, wherever the method is still referred to.
__attribute__((weak)) void TForm1::midifadeout() { missing("midifadeout"); }
