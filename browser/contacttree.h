#pragma once
// The tree of the main window in its contact view: the contacts under the
// letters A to Z, in name order.
#include <QChar>
#include <QString>

// The letter node a contact name belongs under: its upper-cased first
// character when that is a plain letter A to Z, or the plain letter of one of
// the seven national letters paired with one (Ą A, Č C, Ė E, Į I, Š S, Ų U,
// Ž Z); a null QChar for any other first character.
QChar ContactTreeLetter(const QString &fullName);

// Fills the empty tree with the root, the 26 letters (collapsed) and the
// contacts under their letters; the root selected and expanded.
void LoadContactTree();
