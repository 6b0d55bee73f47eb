#pragma once
// The texture files of the bundle's "textures" folder: which file fills which
// engine texture slot, at which size. At start-up the main window loads the
// start-up entries whose slots are marked as needed; every slot of the table
// that is still empty is read the first time a kernel asks for it, once
// RegisterLoader has handed the engine the loader below.

#include <QString>

#include <vector>

struct STextureFile
{
    int m_iSlot = 0;
    QString m_strName;
    int m_iWidth = 0;
    int m_iHeight = 0;
    // One of the files the main window goes through at start-up.
    bool m_bStartUp = false;
};

class CTextureFiles
{
public:
    // Every texture file, in slot order.
    static const std::vector<STextureFile> &Table();
    // The entry of slot, or null when no file fills it.
    static const STextureFile *Find(int slot);
    // "<Contents>/textures/" + name.
    static QString Path(const QString &name);
    // Allocates the slot (width x height x bytesPerPixel bytes) and copies the
    // file into it; a missing or short file leaves zeros where it has no data.
    // Without memory the slot stays empty.
    static void Read(const QString &path, int slot, int width, int height, int bytesPerPixel, int type);
    // The engine's loader: reads slot's file when the table has one and the
    // file exists, otherwise leaves the slot empty. It neither reports
    // progress nor touches a window (it runs inside kernel runs).
    static void LoadOnFirstUse(int slot);
    // Hands LoadOnFirstUse to the engine.
    static void RegisterLoader();

    static constexpr int BYTES_PER_PIXEL = 6;
};
