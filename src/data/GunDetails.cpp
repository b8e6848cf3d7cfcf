/*
 * Lists the rifle fields for the engine and rewrites every select mark in one pass, so an unknown
 * name leaves no rifle selected.
 */
#include "data/GunDetails.h"

void GunDetails::Guns::fields(engine::Fields& f) {
  ENGINE_FIELD(f, Name);
  ENGINE_FIELD(f, Damage);
  ENGINE_FIELD(f, Range);
  ENGINE_FIELD(f, Accuracy);
  ENGINE_FIELD(f, MaxZoom);
  ENGINE_FIELD(f, price);
  ENGINE_FIELD(f, purchase);
  ENGINE_FIELD(f, select);
}

void GunDetails::fields(engine::Fields& f) { ENGINE_FIELD(f, guns); }

void GunDetails::SelectGun(const std::string& name) {
  for (Guns& g : guns) g.select = g.Name == name ? Select::Yes : Select::No;
}
