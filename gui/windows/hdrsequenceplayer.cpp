#include "gui/windows/hdrsequenceplayer.h"

CSequencePlayer::CSequencePlayer(QWidget *parent)
    : QDialog(parent)
{
}

void CSequencePlayer::Show()
{
    exec();
}

void CSequencePlayer::Clear() {}
