#pragma once
// The sequence player: plays the pictures of the current series as a
// cross-blended sequence.

#include <QDialog>

class CSequencePlayer : public QDialog
{
    Q_OBJECT

public:
    explicit CSequencePlayer(QWidget *parent);

    // Runs the player modally.
    void Show();
    // Back to the start state.
    void Clear();
};
