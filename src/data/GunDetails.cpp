#include "data/GunDetails.h"

void GunDetails::Guns::fields(engine::Fields& f) {
  f("Name", Name);
  f("Damage", Damage);
  f("Range", Range);
  f("Accuracy", Accuracy);
  f("MaxZoom", MaxZoom);
  f("price", price);
  f("purchase", purchase);
  f("select", select);
}

void GunDetails::fields(engine::Fields& f) { f("guns", guns); }

void GunDetails::SelectGun(const std::string& name) {
  for (Guns& g : guns) g.select = g.Name == name ? Select::Yes : Select::No;
}
