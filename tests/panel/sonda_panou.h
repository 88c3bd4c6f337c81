/*
 * Gives outside code named access to one panel's members by binding references to them, so no
 * panel state is copied. The constructor fixes the panel first, then each remaining member binds
 * to the panel's member of the same name. A read through the probe shows the panel's present
 * value, even after later layout passes, and a write changes the panel itself. The panel has to
 * outlive the probe; a temporary probe is enough for one expression, as in SondaPanou(p).win.
 */
#pragma once

// The panel's views and state for test and tool code that is not a test
// class (helpers, scenes, benchmarks): SondaPanou(p).inel is p's own.
#include "panel/panou.h"

// Owns nothing and deletes nothing. Its reference members can't be rebound, so a probe can't be
// assigned to; a second panel needs a probe of its own. Writing through a probe made from a const
// reference is defined only if the panel object itself was not created const.
struct SondaPanou
{
    // A const panel too: a probe only reads what the checks need.
    explicit SondaPanou(const Panou &panou)
        : p(const_cast<Panou &>(panou))
    { }
    // Has to stay the first member: members are initialised in declaration order, and the
    // initialisers below all read it.
    Panou &p;
    // decltype takes the member's declared type, so a type change in Panou needs no edit here,
    // while a rename or removal there stops the build.
    decltype(Panou::setari) &setari = p.setari;
    decltype(Panou::pastilaW) &pastilaW = p.pastilaW;
    // Height of the panel below menuH: the layout tests size the capsule as menuH + latH. The card
    // state with two cards and three drives gives 1011, of which 783 is the lower block.
    decltype(Panou::latH) &latH = p.latH;
    decltype(Panou::nota) &nota = p.nota;
    decltype(Panou::gataAnuntat) &gataAnuntat = p.gataAnuntat;
    // Bound to the pointer, not to the timer, so it turns null when the panel drops the timer
    // after the announcement. A plain copy of the pointer would go on holding the old address.
    decltype(Panou::cronGata) &cronGata = p.cronGata;
    decltype(Panou::mouseAFostPe) &mouseAFostPe = p.mouseAFostPe;
    decltype(Panou::cronAsteptare) &cronAsteptare = p.cronAsteptare;
    decltype(Panou::pastila) &pastila = p.pastila;
    decltype(Panou::sep2) &sep2 = p.sep2;
    decltype(Panou::stVer) &stVer = p.stVer;
    decltype(Panou::stCopy) &stCopy = p.stCopy;
    decltype(Panou::win) &win = p.win;
    decltype(Panou::radacina) &radacina = p.radacina;
    decltype(Panou::capsula) &capsula = p.capsula;
    decltype(Panou::gradient) &gradient = p.gradient;
    decltype(Panou::continut) &continut = p.continut;
    decltype(Panou::semn) &semn = p.semn;
    decltype(Panou::icHard) &icHard = p.icHard;
    decltype(Panou::icTinta) &icTinta = p.icTinta;
    decltype(Panou::numeHard) &numeHard = p.numeHard;
    decltype(Panou::numeFolder) &numeFolder = p.numeFolder;
    decltype(Panou::inel) &inel = p.inel;
    decltype(Panou::stareMare) &stareMare = p.stareMare;
    decltype(Panou::stareMic) &stareMic = p.stareMic;
    decltype(Panou::stareMic3) &stareMic3 = p.stareMic3;
    decltype(Panou::stareMic2) &stareMic2 = p.stareMic2;
    decltype(Panou::deschis) &deschis = p.deschis;
    decltype(Panou::menuH) &menuH = p.menuH;
    decltype(Panou::rezervaSus) &rezervaSus = p.rezervaSus;
    decltype(Panou::ecranID) &ecranID = p.ecranID;
    decltype(Panou::oglinzi) &oglinzi = p.oglinzi;
    decltype(Panou::ultimRandVerde) &ultimRandVerde = p.ultimRandVerde;
    decltype(Panou::ultimTitluCard) &ultimTitluCard = p.ultimTitluCard;
    decltype(Panou::stareSus) &stareSus = p.stareSus;
    // Stays true for about 1.25 s after a transfer's icons start to fold. Until it clears, the
    // icons are still unhidden although transferVizibil is already false.
    decltype(Panou::iconiteSeStrang) &iconiteSeStrang = p.iconiteSeStrang;
    decltype(Panou::inScoatere) &inScoatere = p.inScoatere;
    decltype(Panou::reasezareDupa) &reasezareDupa = p.reasezareDupa;
    decltype(Panou::restrans) &restrans = p.restrans;
    decltype(Panou::cronRestrangere) &cronRestrangere = p.cronRestrangere;
    decltype(Panou::blocSus) &blocSus = p.blocSus;
    decltype(Panou::blocJos) &blocJos = p.blocJos;
    decltype(Panou::cardLaZi) &cardLaZi = p.cardLaZi;
    decltype(Panou::cronLoc) &cronLoc = p.cronLoc;
    decltype(Panou::ultimLoc) &ultimLoc = p.ultimLoc;
    decltype(Panou::strangereLenta) &strangereLenta = p.strangereLenta;
    decltype(Panou::cardTocmaiAscuns) &cardTocmaiAscuns = p.cardTocmaiAscuns;
    decltype(Panou::cronInaltime) &cronInaltime = p.cronInaltime;
    decltype(Panou::nivelInalt) &nivelInalt = p.nivelInalt;
    decltype(Panou::inDeschidere) &inDeschidere = p.inDeschidere;
    decltype(Panou::transferVizibil) &transferVizibil = p.transferVizibil;
    decltype(Panou::campArataTinta) &campArataTinta = p.campArataTinta;
    decltype(Panou::blocCard) &blocCard = p.blocCard;
    decltype(Panou::tCard) &tCard = p.tCard;
    decltype(Panou::tHard) &tHard = p.tHard;
    decltype(Panou::listaHard) &listaHard = p.listaHard;
    decltype(Panou::derulareHard) &derulareHard = p.derulareHard;
    // Keeps the list's full height when derulareHard is cut. Five local drives on a 768 high
    // display leave a 100 high view over a taller document.
    decltype(Panou::docHard) &docHard = p.docHard;
    decltype(Panou::benziLista) &benziLista = p.benziLista;
    decltype(Panou::sep1) &sep1 = p.sep1;
    decltype(Panou::tFolder) &tFolder = p.tFolder;
    decltype(Panou::campCont) &campCont = p.campCont;
    decltype(Panou::creeazaCont) &creeazaCont = p.creeazaCont;
    decltype(Panou::campFolder) &campFolder = p.campFolder;
    decltype(Panou::btnCreeaza) &btnCreeaza = p.btnCreeaza;
    decltype(Panou::btnSterge) &btnSterge = p.btnSterge;
    decltype(Panou::confirmare) &confirmare = p.confirmare;
    decltype(Panou::btnStart) &btnStart = p.btnStart;
    decltype(Panou::startCont) &startCont = p.startCont;
    decltype(Panou::btnInelStart) &btnInelStart = p.btnInelStart;
    decltype(Panou::bPauzaRef) &bPauzaRef = p.bPauzaRef;
    decltype(Panou::bStopRef) &bStopRef = p.bStopRef;
    decltype(Panou::bPauzaCont) &bPauzaCont = p.bPauzaCont;
    decltype(Panou::bStopCont) &bStopCont = p.bStopCont;
    decltype(Panou::btnSetari) &btnSetari = p.btnSetari;
    decltype(Panou::txtSetari) &txtSetari = p.txtSetari;
    // Its depasire is what the display can't fit: first-run settings need 88 + 863 = 951 and get
    // 744 at 1366 x 768, which leaves 207. It is 0 when everything fits.
    decltype(Panou::inaltimi) &inaltimi = p.inaltimi;
    // Runs from 0 to inaltimi.depasire. Frames measure upwards from the bottom, so with 207 too
    // much the lower block sits at y = -207 unscrolled and at 0 when scrolled to its end.
    decltype(Panou::derulareJos) &derulareJos = p.derulareJos;
    decltype(Panou::rotitaJos) &rotitaJos = p.rotitaJos;
    decltype(Panou::treceri) &treceri = p.treceri;
    decltype(Panou::asezari) &asezari = p.asezari;
    decltype(Panou::treceriStare) &treceriStare = p.treceriStare;
    decltype(Panou::cronRitm) &cronRitm = p.cronRitm;
    decltype(Panou::cronConfirmare) &cronConfirmare = p.cronConfirmare;
    decltype(Panou::randuriCard) &randuriCard = p.randuriCard;
    decltype(Panou::listaAmanata) &listaAmanata = p.listaAmanata;
    decltype(Panou::cheiAfisate) &cheiAfisate = p.cheiAfisate;
    decltype(Panou::randPeCheie) &randPeCheie = p.randPeCheie;
    decltype(Panou::vecheShare) &vecheShare = p.vecheShare;
    decltype(Panou::randuri) &randuri = p.randuri;
    decltype(Panou::inelBackup) &inelBackup = p.inelBackup;
    decltype(Panou::subBackup) &subBackup = p.subBackup;
    decltype(Panou::subBackupNormal) &subBackupNormal = p.subBackupNormal;
    decltype(Panou::subBackupCuloare) &subBackupCuloare = p.subBackupCuloare;
    decltype(Panou::galerie) &galerie = p.galerie;
    decltype(Panou::galCheie) &galCheie = p.galCheie;
    decltype(Panou::galCard) &galCard = p.galCard;
    decltype(Panou::galFeluri) &galFeluri = p.galFeluri;
    decltype(Panou::galAles) &galAles = p.galAles;
    decltype(Panou::galNume) &galNume = p.galNume;
    // Entry 0 fades the edge under the upper block and entry 1 the bottom edge. Each shows only
    // while part of the lower block is hidden past its edge, so both have alpha 0 when the block
    // fits.
    decltype(Panou::benziJos) &benziJos = p.benziJos;
};
