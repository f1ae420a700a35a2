#pragma once
// The application's three settings records, as every part of the editor
// reaches them. The application makes them at start and hands them here
// (the pointers stay the same until exit: a reload assigns new values in
// place, on the UI thread).
class cOppsett;
class cParamDoc;
class cParamView;

void SettInnstillingsposter(cOppsett* oppsett, cParamDoc* paramDoc, cParamView* paramView);
// Null before the start has made them and after the exit.
cOppsett* HentOppsett();
cParamDoc* HentParamDoc();
cParamView* HentParamView();
