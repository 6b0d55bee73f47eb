#pragma once
// Gives one tool at a time (a receiver) the user's next clicks, key strokes
// and drops anywhere in the application, through an application-wide event
// filter. The receiver decides per event whether it took it or whether its
// mode ends.

#include <QObject>

class IGlobalStateReceiver
{
public:
    virtual ~IGlobalStateReceiver() = default;

    // The receiver became active.
    virtual void eventActivate() {}
    // The receiver's mode ended through the router.
    virtual void eventDeactivate() {}
    // False: taken, the event goes no further and the mode goes on. True: not
    // the receiver's; the mode ends and the event reaches its target.
    virtual bool eventFilter(QObject *watched, QEvent *event) = 0;
};

class CGlobalState : public QObject
{
public:
    // Replaces any current router (its receiver is not told) with one for
    // receiver, and installs it on the application.
    static void Activate(IGlobalStateReceiver *receiver);
    // Tells the receiver and uninstalls the router; it stays current until
    // the next Activate or DeleteInstance.
    static void Deactivate();
    // Ends everything without telling the receiver.
    static void DeleteInstance();

    static CGlobalState *Instance() { return s_pInstance; }
    IGlobalStateReceiver *Receiver() const { return m_pReceiver; }

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit CGlobalState(IGlobalStateReceiver *receiver);

    IGlobalStateReceiver *m_pReceiver;

    static CGlobalState *s_pInstance;
};
